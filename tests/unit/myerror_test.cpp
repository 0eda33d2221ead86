/*
 * Checks the exact bytes of the error reports against a small script loaded from a temporary file.
 * A report builds its message, adds its argument and, for many of them, the place in the script,
 * which it takes from the current line of the global g_mytext01. The result goes to recorder_ in
 * place of a window, with a prefix for the kind of box, and the tests take it from there. The
 * current line must therefore be set with Jump before a report is made.
 */
#include "script/myerror.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script/mytext01.h"
#include "script_fixture.h"

namespace {

class ErrorReports : public LoadedScript {
 protected:
  // Builds 14 lines: indexes 0 to 10 are waits, 11 is the jump, 12 has a tab, two blanks and
  // quotes, and 13 is 304 characters long. The location tests address the lines by these indexes,
  // so a line added here shifts them.
  ErrorReports() {
    std::string script;
    for (int i = 0; i < 11; ++i) script += "wait 1\r\n";
    script += "jump start2\r\nsay\tfirst  \"hi\"\r\nsay " + std::string(300, 'x') + "\r\n";
    WriteBytes(tmp_.root() / "samp1.txt", script);
    // A constructor cannot use the fatal assertions, since they return from the function; a failed
    // load is reported and the test still runs.
    EXPECT_EQ(g_mytext01.Load("samp1.txt"), 0);
    g_mytext01.Jump(11);
  }
};

// "samp1.txt", "の", the line number, "行目", a newline and the line with a blank after it.
std::string At(int line, const std::string& text) {
  // The bytes are Shift-JIS, and the "s" after \x8d is the second byte of a character, not a
  // letter of its own. The blank at the end is part of the expected text.
  return "samp1.txt\x82\xcc" + std::to_string(line) + "\x8ds\x96\xda\n" + text + " ";
}

TEST_F(ErrorReports, EveryMessageWithItsArgumentAndLocation) {
  // Jump(11) counts lines from 0 and the location counts from 1, so the current line shows as 12.
  const std::string at = At(12, "jump start2");
  // The expected texts are raw bytes. A literal is split where the next character is a hex digit:
  // "\xa6" followed by "C" in one literal would be read as a single longer escape. "box:" rows end
  // with the location or with the bare message, "num:" rows put the number in parentheses after a
  // blank, and "two:" rows join the names with a comma, which is left out when the second is null.
  const struct {
    std::function<void()> report;
    std::string shown;
  } cases[] = {
      // 內部錯誤發生(mycalculate)
      {[] { myerror::Internal(); }, "box:\xa4\xba\xb3\xa1\xbf\xf9\xbb~\xb5o\xa5\xcd(mycalculate)"},
      // 使用未定義的變數(mycalculate)
      {[] { myerror::UndefinedVariable("zz"); },
       "box:\xa8\xcf\xa5\xce\xa5\xbc\xa9w\xb8q\xaa\xba\xc5\xdc\xbc\xc6(mycalculate)zz\n" + at},
      // 配列定義有誤(mycalculate)
      {[] { myerror::ArrayDefinition("a["); },
       "box:\xb0t\xa6"
       "C\xa9w\xb8q\xa6\xb3\xbb~(mycalculate)a[\n" +
           at},
      // 超過存取量 。(Shift-JIS) (mycalculate) 請增加存取量
      {[] { myerror::StorageExceeded(7); },
       "num:\xb6W\xb9L\xa6s\xa8\xfa\xb6q\x81"
       "B(mycalculate)\xbd\xd0\xbcW\xa5[\xa6s\xa8\xfa\xb6q (7)"},
      // 操作訊息過量。請增加操作信息量
      {[] { myerror::TooManyOperations(8); },
       "num:\xbe\xde\xa7@\xb0T\xae\xa7\xb9L\xb6q\xa1"
       "C\xbd\xd0\xbcW\xa5[\xbe\xde\xa7@\xabH\xae\xa7"
       "\xb6q (8)"},
      // 計錄計算式過於複雜。請增加計算用紀錄量
      {[] { myerror::ExpressionTooComplex(9); },
       "box:\xadp\xbf\xfd\xadp\xba\xe2\xa6\xa1\xb9L\xa9\xf3\xbd\xc6\xc2\xf8\xa1"
       "C\xbd\xd0\xbcW\xa5["
       "\xadp\xba\xe2\xa5\xce\xac\xf6\xbf\xfd\xb6q"
       "9\n" +
           at},
      // 紀錄計算試過於複雜。
      {[] { myerror::RecordTooComplex(10); },
       "box:\xac\xf6\xbf\xfd\xadp\xba\xe2\xb8\xd5\xb9L\xa9\xf3\xbd\xc6\xc2\xf8\xa1"
       "C10\n" +
           at},
      // 格子數超過
      {[] { myerror::CellCountExceeded(-1); }, "box:\xae\xe6\xa4l\xbc\xc6\xb6W\xb9L-1\n" + at},
      // 格子數目不對, with a newline of its own: an empty line before the location
      {[] { myerror::CellCountWrong(); },
       "box:\xae\xe6\xa4l\xbc\xc6\xa5\xd8\xa4\xa3\xb9\xef\n\n" + at},
      // 沒有左邊的帶入式, the same
      {[] { myerror::NoLeftSide(); },
       "box:\xa8S\xa6\xb3\xa5\xaa\xc3\xe4\xaa\xba\xb1"
       "a\xa4J\xa6\xa1\n\n" +
           at},
      // 輸入錯誤(myireko), 輸入超過上限(myireko)
      {[] { myerror::InputError(11); }, "box:\xbf\xe9\xa4J\xbf\xf9\xbb~(myireko)11\n" + at},
      {[] { myerror::InputOverLimit(12); },
       "box:\xbf\xe9\xa4J\xb6W\xb9L\xa4W\xad\xad(myireko)12\n" + at},
      // ｊｕｍｐ錯誤call , ｊｕｍｐ錯誤
      {[] { myerror::JumpCall("sub1"); },
       "box:\xa2\xf2\xa2\xfd\xa2\xf5\xa2\xf8\xbf\xf9\xbb~call sub1\n" + at},
      {[] { myerror::Jump("start2"); },
       "box:\xa2\xf2\xa2\xfd\xa2\xf5\xa2\xf8\xbf\xf9\xbb~ start2\n" + at},
      // return 沒有 call
      {[] { myerror::ReturnWithoutCall("return"); }, "box:return \xa8S\xa6\xb3 callreturn\n" + at},
      {[] { myerror::JumpCode(601); }, "num:(myjump) (601)"},
      {[] { myerror::ParameterCode(30); }, "box:(myparameter)30\n" + at},
      // 變數重複定義
      {[] { myerror::VariableRedefined("aa"); },
       "box:\xc5\xdc\xbc\xc6\xad\xab\xbd\xc6\xa9w\xb8q"
       "aa\n" +
           at},
      {[] { myerror::ParameterLimit(200); }, "num:(myparameter) (200)"},
      // 格子數有誤
      {[] { myerror::CellCountBad(); }, "box:\xae\xe6\xa4l\xbc\xc6\xa6\xb3\xbb~\n" + at},
      // 文字行數內部ｔａｂｌｅ超過上限(mytext01)
      {[] { myerror::TextLineTable(6220); },
       "num:\xa4\xe5\xa6r\xa6\xe6\xbc\xc6\xa4\xba\xb3\xa1\xa2\xfc\xa2\xe9\xa2\xea\xa2\xf4\xa2\xed"
       "\xb6W\xb9L\xa4W\xad\xad(mytext01) (6220)"},
      // 文字字數超過ｔａｂｌｅ上限 。(Shift-JIS) (mytext01), then the names
      {[] { myerror::TextCharTable("a.txt", "b.txt"); },
       "two:\xa4\xe5\xa6r\xa6r\xbc\xc6\xb6W\xb9L\xa2\xfc\xa2\xe9\xa2\xea\xa2\xf4\xa2\xed\xa4W\xad"
       "\xad\x81"
       "B(mytext01)a.txt,b.txt"},
      {[] { myerror::TextCharTable("a.txt", nullptr); },
       "two:\xa4\xe5\xa6r\xa6r\xbc\xc6\xb6W\xb9L\xa2\xfc\xa2\xe9\xa2\xea\xa2\xf4\xa2\xed\xa4W\xad"
       "\xad\x81"
       "B(mytext01)a.txt"},
      // 找不到檔案
      {[] { myerror::FileNotFound("gone.txt"); },
       "box:\xa7\xe4\xa4\xa3\xa8\xec\xc0\xc9\xae\xd7gone.txt\n" + at},
      // 無法讀取ｒｅｓｏｕｒｃｅ(myresorce)
      {[] { myerror::Resource(); },
       "box:\xb5L\xaak\xc5\xaa\xa8\xfa\xa2\xfa\xa2\xed\xa2\xfb\xa2\xf7\xa2\xfd\xa2\xfa\xa2\xeb\xa2"
       "\xed(myresorce)"},
      // 臉部視窗號碼錯誤, 臉部視窗錯誤, 檔名錯誤
      {[] { myerror::FaceWindowNumber(); },
       "box:\xc1y\xb3\xa1\xb5\xf8\xb5\xa1\xb8\xb9\xbdX\xbf\xf9\xbb~\n" + at},
      {[] { myerror::FaceWindow(); }, "box:\xc1y\xb3\xa1\xb5\xf8\xb5\xa1\xbf\xf9\xbb~\n" + at},
      {[] { myerror::FileName(); }, "box:\xc0\xc9\xa6W\xbf\xf9\xbb~\n" + at},
      // 人工智慧資料錯誤
      {[] { myerror::AIData(); }, "box:\xa4H\xa4u\xb4\xbc\xbcz\xb8\xea\xae\xc6\xbf\xf9\xbb~"},
      // 參數錯誤
      {[] { myerror::Parameter(); }, "box:\xb0\xd1\xbc\xc6\xbf\xf9\xbb~\n" + at},
  };
  // Comparing with a list of one shows that each report makes a single box. The reports must not
  // move the current line either, since all rows expect the same location.
  for (const auto& c : cases) {
    c.report();
    EXPECT_EQ(recorder_.Take(), std::vector<std::string>{c.shown});
  }
}

TEST_F(ErrorReports, TheLocationShowsTheLineAsWrittenOrLeavesOut) {
  const struct {
    int32_t pc;
    bool tokenize;
    std::string location;
  } cases[] = {
      {0, false, At(1, "wait 1")},
      // A tab shows as "."; the tokens' terminators as blanks, so the line reads as written.
      {12, false, At(13, "say.first  \"hi\"")},
      {12, true, At(13, "say first  \"hi ")},
      {11, true, At(12, "jump start2")},
      // Too long for the location: name and line number only.
      {13, false,
       "samp1.txt\x82\xcc"
       "14\x8ds\x96\xda\n"},
      // Past the last line: no location at all.
      {14, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pc);
    g_mytext01.Jump(c.pc);
    // FetchLine cuts the current line into tokens, so a report made while a command runs meets
    // terminators inside the line. It must show the text beyond the first of them too.
    if (c.tokenize) {
      ASSERT_EQ(g_mytext01.FetchLine(), 1);
    }
    // The three calls differ only in what stands between the message and the newline: nothing, a
    // name or a number. The location after it is the same.
    myerror::ShowWithLocation("m");
    myerror::ShowWithName("m", "n");
    myerror::ShowWithNumber("m", 5);
    EXPECT_EQ(recorder_.Take(),
              (std::vector<std::string>{"box:m\n" + c.location, "box:mn\n" + c.location,
                                        "box:m5\n" + c.location}));
  }
}

}  // namespace
