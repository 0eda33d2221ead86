// The command dispatcher: executes one script line per call. The command word is looked up in a
// fixed table of exact words and prefixes, first match wins; prefixes hand the line to the
// family of the screen or service that owns the words, the core words run here, and any other
// word is a label call or an assignment.
#pragma once

#include <cstdint>
#include <string>

#include "engine/uuinputreader.h"
#include "script/mytext01.h"

class myscript {
 public:
  int Init();
  void Term();
  // Loads the boot script; 1 when it failed, else 0.
  int Start();
  // 1 while a line is left.
  int NextLine() { return g_mytext01.NextLine(); }
  // Executes the current line; its result code.
  int ExecLine();
  // The same for the run loop: comment, label, declaration and empty lines, which do nothing,
  // are passed over here and the first line after them is executed; kResultNoLine when no line
  // is left.
  int Step();
  // A label call or an assignment statement.
  int ExecOther();
  int ExecStatement();

  // The command families, each with the line fetched; result codes.
  int ExecEvent();
  int ExecEvent2();
  int ExecEvent3();
  int ExecEvent1e();
  int ExecStatus();
  int ExecSchedule();
  int ExecGirl();
  int ExecSaveload();
  int ExecBattle();
  int ExecText();
  int ExecPrint();
  int ExecSelect();
  int ExecFace();
  int ExecBg();
  int ExecRand();
  int ExecKeyin();
  int ExecDb01();
  // mode 1 case-sensitive, 2 ignoring case.
  int ExecStringCompare(int mode);
  // mode 1 copy, 2 append.
  int ExecStringCopy(int mode);
  // The four string words, each a row of the word table.
  int ExecStringComp() { return ExecStringCompare(1); }
  int ExecStringIcomp() { return ExecStringCompare(2); }
  int ExecStringCopyWord() { return ExecStringCopy(1); }
  int ExecStringCat() { return ExecStringCopy(2); }
  int ExecShopbotton();
  int ExecCalendar();
  int ExecAlbum();
  int ExecVisual();
  int ExecItem();
  // The item board's selection words ("item.open", "item.close", "item.select",
  // "item.SelectShow").
  int ExecItemBoard();
  int ExecSound();
  int ExecStaffroll();

  // Clears the skip ("load", "load.merge" and loading a saved script do).
  void DisarmSkip() { skip_armed_ = 0; }

 private:
  struct Word;
  template <int (myscript::*F)()>
  static int Run();
  static const Word kWords[];
  // What a line's command word matched: a row of kWords, or one of these.
  enum : int32_t {
    kWordElse = 0,                          // the first row
    kWordOther = -1,                        // a label call or an assignment
    kWordPassive = mytext01::kWordPassive,  // a comment, label or declaration, or no word
    kWordStatement = -3,  // an assignment found to be one: no label has its name, no quote
    kWordNoLine = -4,     // no current line (never kept with a line)
  };
  static int32_t MatchWord(const char* word);
  // The current line fetched and its word matched: a row of kWords or one of the above.
  static int32_t FetchWord();
  // Executes the fetched line of that word (not passive).
  int ExecWord(int32_t word);

  int ExecElse();
  int ExecFlash();
  int ExecFlash2();
  int ExecLoad();
  int ExecLoadMerge();
  int ExecCall();
  int ExecReturn();
  int ExecWait();
  int ExecWaitEX();
  int ExecUserwait();
  int ExecEnd();
  int ExecJump();
  int ExecIf();
  int ExecLoop();
  int ExecDump();
  int ExecStatus02();
  // The next step of the parameter-change report while it runs, as a result code.
  int StepReport();
  int ExecIgnored();
  int ExecOnGoto();
  int ExecOnCall();
  int ExecSnow();
  int ExecFireball();
  int ExecNebula();
  int ExecMatsuri();
  int ExecBgfunction();
  int ExecString();
  int ExecCommand();
  int ExecTitle();
  int ExecDebug();
  int ExecVoiceStop();
  int ExecVoice();
  int ExecSeStop();
  int ExecSe();
  int ExecSe2Stop();
  int ExecSe2();
  int ExecMusicStop();
  int ExecMusicHigh();
  int ExecMusicOff();
  int ExecMusic();
  int ExecMusicReplay();
  int ExecMax();
  int ExecMin();
  int ExecOnSkip();
  int ExecOffSkip();
  int ExecParainit();

  // The skip jump when it is armed and the cancel key is down; -1 when it does not fire.
  int SkipJump();
  // Moves to the label of token n as "jump" or "call" do; 4, or 5 after the report.
  static int JumpTo(int32_t n);
  static int CallTo(int32_t n);
  // The token number chosen by "on.goto" and "on.call"; 0 when none.
  static int32_t ChosenToken();
  // The loop argument of "voice", "se" and "se2".
  static int SoundLoop();
  // Position (from 1) of the first largest (sign 1) or smallest (-1) value into "recrec".
  static void Extreme(int sign);
  void PlayMusic(const char* name, int loop);

  uuinputreader input_;
  int32_t music_off_ = 0;
  int32_t music_high_ = 0;
  int32_t skip_armed_ = 0;
  // Both names are kept whole: a cut label could never be found, a cut name never replayed.
  std::string skip_label_;
  std::string music_name_;
  int32_t music_loop_ = 0;
};

extern myscript g_myscript;
