/*
 * Runs the script one line at a time: the current line's first token is matched against a table of
 * words, and the matching handler reads its arguments from g_mytext01 and returns a result code.
 * Step and ExecLine are the two ways in; both go through FetchWord, which keeps the match with the
 * line, and then ExecWord, which settles ended blocks and a pending skip before the handler runs.
 * Handlers that move the script position themselves return kResultJumped, and those that leave it
 * on their line return codes such as kResultNext. The skip label and the music settings live in
 * g_myscript and carry over from one line to the next.
 */
#include "script/myscript.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/errorbox.h"
#include "engine/mypath.h"
#include "engine/uuini.h"
#include "engine/uuinput.h"
#include "engine/vvsound.h"
#include "game/frmbattle.h"
#include "game/frmcommand.h"
#include "game/frmstatus02.h"
#include "screens/frmeffect.h"
#include "screens/frmmenubar.h"
#include "screens/frmtitle.h"
#include "script/mycalculate.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myjump.h"
#include "script/myparameter.h"
#include "script/mytext01.h"

myscript g_myscript;

// With prefix set, just the characters of word are compared, so "battle" takes both "battle"
// itself and any longer word that begins with it.
struct myscript::Word {
  const char* word;
  bool prefix;
  int (*exec)();
};

// Each row calls its member directly: the run loop calls through a plain pointer, with no member
// pointer to resolve on every line.
template <int (myscript::*F)()>
int myscript::Run() {
  return (g_myscript.*F)();
}

// Tested in this order, one comparison per entry: the first match decides. A new word is a row
// here (before any prefix that would take it) and its Exec member.
const myscript::Word myscript::kWords[] = {
    {"else", false, &Run<&myscript::ExecElse>},  // kWordElse
    {"flash", false, &Run<&myscript::ExecFlash>},
    {"flash2", false, &Run<&myscript::ExecFlash2>},
    {"load", false, &Run<&myscript::ExecLoad>},
    {"load.merge", false, &Run<&myscript::ExecLoadMerge>},
    {"call", false, &Run<&myscript::ExecCall>},
    {"return", false, &Run<&myscript::ExecReturn>},
    {"event2.", true, &Run<&myscript::ExecEvent2>},
    {"event3.", true, &Run<&myscript::ExecEvent3>},
    {"event1e.", true, &Run<&myscript::ExecEvent1e>},
    {"event.", true, &Run<&myscript::ExecEvent>},
    {"wait", false, &Run<&myscript::ExecWait>},
    {"waitEX", false, &Run<&myscript::ExecWaitEX>},
    {"userwait", false, &Run<&myscript::ExecUserwait>},
    {"end", false, &Run<&myscript::ExecEnd>},
    {"stop", false, &Run<&myscript::ExecEnd>},
    {"jump", false, &Run<&myscript::ExecJump>},
    {"goto", false, &Run<&myscript::ExecJump>},
    {"if", false, &Run<&myscript::ExecIf>},
    {"loop", false, &Run<&myscript::ExecLoop>},
    {"dump", false, &Run<&myscript::ExecDump>},
    {"status.", true, &Run<&myscript::ExecStatus>},
    {"status02.", true, &Run<&myscript::ExecStatus02>},
    {"schedule.", true, &Run<&myscript::ExecSchedule>},
    {"girl.", true, &Run<&myscript::ExecGirl>},
    {"oru01.", true, &Run<&myscript::ExecIgnored>},
    {"saveload.", true, &Run<&myscript::ExecSaveload>},
    {"d3d.", true, &Run<&myscript::ExecIgnored>},
    {"battle", true, &Run<&myscript::ExecBattle>},
    {"text.", true, &Run<&myscript::ExecText>},
    {"print", false, &Run<&myscript::ExecPrint>},
    {"select", true, &Run<&myscript::ExecSelect>},
    {"on.goto", false, &Run<&myscript::ExecOnGoto>},
    {"on.call", false, &Run<&myscript::ExecOnCall>},
    {"snow.", true, &Run<&myscript::ExecSnow>},
    {"fireball.", true, &Run<&myscript::ExecFireball>},
    {"nebula.", true, &Run<&myscript::ExecNebula>},
    {"matsuri.", true, &Run<&myscript::ExecMatsuri>},
    {"face.", true, &Run<&myscript::ExecFace>},
    {"bg.", true, &Run<&myscript::ExecBg>},
    {"bgfunction", true, &Run<&myscript::ExecBgfunction>},
    {"rand", true, &Run<&myscript::ExecRand>},
    {"keyin.", true, &Run<&myscript::ExecKeyin>},
    {"db01.", true, &Run<&myscript::ExecDb01>},
    {"string.comp", false, &Run<&myscript::ExecStringComp>},
    {"string.icomp", false, &Run<&myscript::ExecStringIcomp>},
    {"string.copy", false, &Run<&myscript::ExecStringCopyWord>},
    {"string.cat", false, &Run<&myscript::ExecStringCat>},
    {"string.", true, &Run<&myscript::ExecString>},
    {"command.", true, &Run<&myscript::ExecCommand>},
    {"shopbotton.", true, &Run<&myscript::ExecShopbotton>},
    {"calendar.", true, &Run<&myscript::ExecCalendar>},
    {"title.", true, &Run<&myscript::ExecTitle>},
    {"album.", true, &Run<&myscript::ExecAlbum>},
    {"visual.", true, &Run<&myscript::ExecVisual>},
    {"item.", true, &Run<&myscript::ExecItem>},
    {"debug.", true, &Run<&myscript::ExecDebug>},
    {"sound.", true, &Run<&myscript::ExecSound>},
    {"voice.stop", false, &Run<&myscript::ExecVoiceStop>},
    {"voice", false, &Run<&myscript::ExecVoice>},
    {"se.stop", false, &Run<&myscript::ExecSeStop>},
    {"se", false, &Run<&myscript::ExecSe>},
    {"se2.stop", false, &Run<&myscript::ExecSe2Stop>},
    {"se2", false, &Run<&myscript::ExecSe2>},
    {"music.stop", false, &Run<&myscript::ExecMusicStop>},
    {"music.high", false, &Run<&myscript::ExecMusicHigh>},
    {"music.off", false, &Run<&myscript::ExecMusicOff>},
    {"music", false, &Run<&myscript::ExecMusic>},
    {"music.replay", false, &Run<&myscript::ExecMusicReplay>},
    {"max", false, &Run<&myscript::ExecMax>},
    {"min", false, &Run<&myscript::ExecMin>},
    {"on.skip", false, &Run<&myscript::ExecOnSkip>},
    {"off.skip", false, &Run<&myscript::ExecOffSkip>},
    {"staffroll", true, &Run<&myscript::ExecStaffroll>},
    {"parainit", true, &Run<&myscript::ExecParainit>},
};

namespace {

// A line whose command word is a comment, a label or a declaration does nothing.
bool IsPassive(const char* word) {
  // Plain char may be signed, and 0x81 would then compare as a negative number; the unsigned
  // copies make the byte tests hold either way.
  const auto b0 = static_cast<uint8_t>(word[0]);
  if (b0 == ';' || b0 == '#' || b0 == '.') return true;
  if (b0 != 0x81) return false;
  // Reading the second byte stays within the string: the first one is not the terminator, so at
  // worst this is.
  const auto b1 = static_cast<uint8_t>(word[1]);
  return b1 == 0x94 || b1 == 0x96;
}

// A count of 5 gives 50 frames. 300,000,000 would give 3,000,000,000, past the 32-bit range, so
// the product is made in 64 bits and comes back as 2,147,483,647.
int32_t WaitFrames(int32_t n) {
  // Ten frames a unit; a count too large for the wait is held at the largest.
  const int64_t frames = static_cast<int64_t>(n) * 10;
  return static_cast<int32_t>(std::clamp<int64_t>(frames, INT32_MIN, INT32_MAX));
}

}  // namespace

// A failure of the parameters returns 1 before the names are touched. The skip flag is not reset
// here; Start does that.
int myscript::Init() {
  if (g_myparameter.Init() != 0) return 1;
  skip_label_.clear();
  music_name_.clear();
  return 0;
}

void myscript::Term() {
  skip_label_.clear();
  skip_label_.shrink_to_fit();
  music_name_.clear();
  music_name_.shrink_to_fit();
}

// The skip is disarmed before the load, so a label armed under an earlier script cannot fire in
// the boot script.
int myscript::Start() {
  skip_armed_ = 0;
  return g_mytext01.Load(g_mypath.Script("samp1")) != 0 ? 1 : 0;
}

// Returns a row index, or a negative kWord value when no row applies. "string.copy" finds its own
// row because that stands before the "string." prefix, while an unknown "string.x" falls through
// to the prefix row.
int32_t myscript::MatchWord(const char* word) {
  if (!word || IsPassive(word)) return kWordPassive;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kWords)); ++i) {
    const Word& w = kWords[i];
    const bool match = w.prefix ? std::strncmp(word, w.word, std::strlen(w.word)) == 0
                                : std::strcmp(word, w.word) == 0;
    if (match) return i;
  }
  return kWordOther;
}

// A kept word may be a table row, kWordPassive or the kWordStatement that ExecOther stores later,
// so a repeated line goes straight to its handler. The no-line case returns before anything is
// stored, since there is no line to keep it with.
int32_t myscript::FetchWord() {
  const int32_t kept = g_mytext01.FetchLineWord();
  if (kept == mytext01::kNoLine) return kWordNoLine;
  if (kept != mytext01::kWordUnmatched) return kept;
  // The word is matched once per load: the line's tokens, and so its word, stay as they are.
  const int32_t word =
      g_mytext01.GetTokenCount() == 0 ? kWordPassive : MatchWord(g_mytext01.GetToken(0)->Data());
  g_mytext01.SetLineWord(word);
  return word;
}

// While the report is busy the line is not even fetched, so it is still the current one when the
// report ends. Unlike Step, a passive line returns here and the caller has to advance.
int myscript::ExecLine() {
  if (g_frmstatus02.IsBusy()) return StepReport();
  const int32_t word = FetchWord();
  if (word == kWordNoLine) return kResultNoLine;
  if (word == kWordPassive) return kResultNext;
  return ExecWord(word);
}

// Passive lines never reach ExecWord, so a block that ends on one is closed at the next executed
// line, and the cancel key is not tested for them.
int myscript::Step() {
  if (g_frmstatus02.IsBusy()) return StepReport();
  for (;;) {
    const int32_t word = FetchWord();
    if (word == kWordNoLine) return kResultNoLine;
    if (word != kWordPassive) return ExecWord(word);
    if (g_mytext01.NextLine() == 0) return kResultNoLine;
  }
}

// The order matters: ended blocks are closed first, then the skip may take over, and the word runs
// last. Both callers have already dealt with kWordPassive and kWordNoLine, so a negative word here
// is a statement or a word still to be resolved.
int myscript::ExecWord(int32_t word) {
  if (g_mytext01.IsBlockEnded()) {
    // ExecIf pushes 1 for a branch it enters. Getting that 1 back on an "else" line means the
    // first branch has run, so the else block is passed over.
    if (g_mytext01.PopBlocks() == 1 && word == kWordElse) {
      g_mytext01.SkipBlock();
      return kResultJumped;
    }
  }
  // Result codes are not negative, which leaves -1 free to mean that no skip fired and the line
  // runs as usual.
  if (const int skip = SkipJump(); skip >= 0) return skip;
  if (word >= 0) return kWords[word].exec();
  return word == kWordStatement ? ExecStatement() : ExecOther();
}

int myscript::SkipJump() {
  if (!skip_armed_ || !input_.GetCancel()) return -1;
  // Disarmed before the lookup, so one "on.skip" gives at most one jump, and a missing label is
  // reported once rather than on each line while the key is held.
  skip_armed_ = 0;
  const int32_t line = g_myjump.Find(skip_label_.c_str());
  if (line < 0) {
    myerror::Jump(skip_label_.c_str());
    return kResultLabelError;
  }
  g_mytext01.Jump(line);
  // Must follow the jump: PopBlocks judges the open blocks by the new position, and blocks left
  // behind would otherwise stay open.
  g_mytext01.PopBlocks();
  return kResultJumped;
}

// A label wins over an assignment when the word could be either. Without a label, an empty line
// does nothing, a line with a quote is a string assignment, and the rest is calculated.
int myscript::ExecOther() {
  const mytext01::Landing landing = g_mytext01.GetLanding(0);
  if (landing.label >= 0) {
    g_mytext01.CallLanding(landing);
    return kResultJumped;
  }
  const char* statement = g_mytext01.GetCurrentLine()->Data();
  if (!statement || statement[0] == '\0') return kResultNext;
  // String assignments are not marked as kWordStatement, because ExecStatement would send them to
  // the calculator instead; they take this path on each run.
  if (std::strchr(statement, '"')) {
    g_myparameter.AssignString(statement);
    return kResultNext;
  }
  // Labels and the line's text stay as they are until the next load, and so does this finding.
  g_mytext01.SetLineWord(kWordStatement);
  return ExecStatement();
}

int myscript::ExecStatement() {
  // The mode is state shared through g_mycalculate, so it is set for each statement instead of
  // relying on what an earlier evaluation left.
  g_mycalculate.SetConditionMode(0);
  g_mytext01.ExecuteLine();
  return kResultNext;
}

// Reached when the "if" was false: no block was pushed then, so ExecWord finds no 1 and the lines
// after "else" simply run.
int myscript::ExecElse() {
  return kResultNext;
}

int myscript::ExecFlash() {
  return kResultFrames;
}

int myscript::ExecFlash2() {
  g_frmmenubar.SetScreenMode(17);
  return kResultFlash2;
}

// The skip is disarmed even if the load fails and the old script stays. A successful load has
// already set the position to the first line, hence kResultJumped.
int myscript::ExecLoad() {
  skip_armed_ = 0;
  return g_mytext01.Load(g_mypath.Script(g_mytext01.GetString(1))) != 0 ? kResultLoadFailed
                                                                        : kResultJumped;
}

int myscript::ExecLoadMerge() {
  // The command word is not a name: three tokens make two names. With fewer than two or more than
  // three, nothing is loaded and an armed skip stays armed.
  const int32_t names = g_mytext01.GetTokenCount() - 1;
  if (names < 2 || names > 3) return kResultNext;
  skip_armed_ = 0;
  // The path ring holds three results, one per name.
  const char* path1 = g_mypath.Script(g_mytext01.GetString(1));
  const char* path2 = g_mypath.Script(g_mytext01.GetString(2));
  const char* path3 = names == 3 ? g_mypath.Script(g_mytext01.GetString(3)) : nullptr;
  return g_mytext01.Load(path1, path2, path3) != 0 ? kResultLoadFailed : kResultJumped;
}

int myscript::JumpTo(int32_t n) {
  const mytext01::Landing landing = g_mytext01.GetLanding(n);
  if (landing.label < 0) {
    myerror::Jump(g_mytext01.GetLabelName(n));
    return kResultLabelError;
  }
  g_mytext01.JumpToLanding(landing);
  return kResultJumped;
}

int myscript::CallTo(int32_t n) {
  const mytext01::Landing landing = g_mytext01.GetLanding(n);
  if (landing.label < 0) {
    myerror::JumpCall(g_mytext01.GetLabelName(n));
    return kResultLabelError;
  }
  g_mytext01.CallLanding(landing);
  return kResultJumped;
}

int myscript::ExecCall() {
  return CallTo(1);
}

int myscript::ExecReturn() {
  if (g_mytext01.Return() != 0) {
    myerror::ReturnWithoutCall("return");
    return kResultLabelError;
  }
  return kResultJumped;
}

int myscript::ExecWait() {
  g_mygameloop.SetWait(WaitFrames(g_mytext01.GetNumber(1)));
  return kResultFrames;
}

// The wait is the same as for "wait"; just the result code differs, which lets the run loop tell
// them apart.
int myscript::ExecWaitEX() {
  g_mygameloop.SetWait(WaitFrames(g_mytext01.GetNumber(1)));
  return kResultWaitEX;
}

int myscript::ExecUserwait() {
  g_mygameloop.SetUserWait();
  return kResultFrames;
}

int myscript::ExecEnd() {
  return kResultEnd;
}

int myscript::ExecJump() {
  return JumpTo(1);
}

int myscript::ExecIf() {
  // An expression holds an operator, so it is never "false" or "true".
  if (g_mytext01.GetTokenKind(1) != kTokenExpression) {
    if (g_mytext01.IsToken(1, "false")) {
      // No block is pushed on the false path, which is what lets a following "else" run its lines.
      g_mytext01.SkipBlock();
      return kResultJumped;
    }
    if (g_mytext01.IsToken(1, "true")) g_mytext01.PushBlock(1);
    return kResultNext;
  }
  if (g_mytext01.GetNumber(1) == 0) {
    g_mytext01.SkipBlock();
    return kResultJumped;
  }
  // The 1 is what ExecWord looks for when this block ends at an "else".
  g_mytext01.PushBlock(1);
  return kResultNext;
}

// An expression that gives 0 ends the loop and the script goes on below. With any other value, or
// with no expression as argument, it goes back to the block's head.
int myscript::ExecLoop() {
  if (g_mytext01.GetTokenKind(1) == kTokenExpression && g_mytext01.GetNumber(1) == 0) {
    return kResultNext;
  }
  g_mytext01.BlockHead();
  return kResultJumped;
}

int myscript::ExecDump() {
  // One trace line: each argument's text, and for words and expressions its value.
  const int32_t count = g_mytext01.GetTokenCount();
  if (count < 2) return kResultNext;
  std::vector<std::string> texts;
  std::vector<TraceValue> values;
  // Needed for more than speed: values is given pointers into these strings, and a growing vector
  // would move them and leave those pointers dangling. One slot per token is enough, as an
  // argument adds at most one text.
  texts.reserve(static_cast<size_t>(count));
  values.reserve(static_cast<size_t>(count) * 2);
  for (int32_t i = 1; i < count; ++i) {
    const char* text = g_mytext01.GetToken(i)->Data();
    const int32_t kind = g_mytext01.GetTokenKind(i);
    // The first argument's text is passed to TraceLog on its own, so it is left out here. For a
    // variable holding 5 followed by a quoted x, values ends up as 5 and x.
    if (i > 1) values.emplace_back(text);
    if (kind == kTokenQuoted) continue;
    if (kind == kTokenExpression) {
      values.emplace_back(g_mytext01.GetNumber(i));
      continue;
    }
    const int32_t value = g_mycalculate.GetValue(text);
    if (g_mycalculate.LastIsString()) {
      // Copied at once, because LastText belongs to the latest GetValue and the next argument may
      // replace it.
      texts.emplace_back(g_mycalculate.LastText());
      values.emplace_back(texts.back().c_str());
    } else {
      values.emplace_back(value);
    }
  }
  TraceLog(g_mytext01.GetToken(1)->Data(), values);
  return kResultNext;
}

// These words have rows so that they are accepted quietly; without one they would reach ExecOther
// and be tried as a label or an assignment.
int myscript::ExecIgnored() {
  return kResultNext;
}

// Token 0 is the command and token 1 the number, so choice n is token n + 1. With three labels
// there are five tokens: 2 picks token 3, the second label, while 0 or 4 picks none. Returning 0
// for none is unambiguous, since token 0 is never a label.
int32_t myscript::ChosenToken() {
  const int32_t n = g_mytext01.GetNumber(1);
  if (n < 1 || n >= g_mytext01.GetTokenCount() - 1) return 0;
  return n + 1;
}

int myscript::ExecOnGoto() {
  const int32_t token = ChosenToken();
  // A number outside the list is no error: the script goes on with the next line.
  return token == 0 ? kResultNext : JumpTo(token);
}

int myscript::ExecOnCall() {
  const int32_t token = ChosenToken();
  return token == 0 ? kResultNext : CallTo(token);
}

namespace {

// The prefix rows send any word of the effect's family here; one that is neither of the two given
// is passed over.
int OpenOrClose(frmeffect& effect, const char* open, const char* close) {
  if (g_mytext01.IsCommand(open)) {
    effect.Open();
  } else if (g_mytext01.IsCommand(close)) {
    effect.Close();
  }
  return kResultNext;
}

}  // namespace

int myscript::ExecSnow() {
  return OpenOrClose(g_frmeffect_snow, "snow.open", "snow.close");
}

int myscript::ExecFireball() {
  return OpenOrClose(g_frmeffect_fireball, "fireball.open", "fireball.close");
}

int myscript::ExecNebula() {
  return OpenOrClose(g_frmeffect_nebula, "nebula.open", "nebula.close");
}

int myscript::ExecMatsuri() {
  return OpenOrClose(g_frmeffect_matsuri, "matsuri.open", "matsuri.close");
}

int myscript::ExecBgfunction() {
  const int32_t mode = g_mytext01.GetNumber(1);
  g_frmbattle.ForceQuickClose();
  g_frmmenubar.SetScreenMode(mode);
  return kResultNext;
}

int myscript::ExecString() {
  // The known string words have rows of their own; any other does nothing.
  return kResultNext;
}

int myscript::ExecCommand() {
  if (g_mytext01.IsCommand("command.open")) {
    // A repeated "command.open" leaves an open screen as it is.
    if (!g_frmcommand.IsOpen()) g_frmcommand.Open();
  } else if (g_mytext01.IsCommand("command.close")) {
    g_frmcommand.Close();
  } else if (g_mytext01.IsCommand("command.select")) {
    g_frmcommand.Select();
    return kResultCommand;
  }
  return kResultNext;
}

int myscript::ExecTitle() {
  if (g_mytext01.IsCommand("title.open")) {
    g_frmtitle.Open();
  } else if (g_mytext01.IsCommand("title.close")) {
    g_frmtitle.Close();
  } else if (g_mytext01.IsCommand("title.select")) {
    g_frmtitle.Select();
    return kResultTitle;
  }
  return kResultNext;
}

int myscript::ExecDebug() {
  if (g_mytext01.IsCommand("debug.mode.check")) {
    g_mycalculate.SetValue("debug.flag", g_uuinput.GetAutoInput());
  }
  return kResultNext;
}

// The loop argument counts only when the line has exactly three tokens: word, name and loop. A
// line with just a name plays once, with 0.
int myscript::SoundLoop() {
  return g_mytext01.GetTokenCount() == 3 ? g_mytext01.GetNumber(2) : 0;
}

int myscript::ExecVoiceStop() {
  g_vvsound.StopVoice();
  return kResultNext;
}

int myscript::ExecVoice() {
  const int loop = SoundLoop();
  g_vvsound.PlayVoice(g_mypath.Voice(g_mytext01.GetString(1)), loop);
  return kResultNext;
}

int myscript::ExecSeStop() {
  g_vvsound.StopSe();
  return kResultNext;
}

int myscript::ExecSe() {
  const int loop = SoundLoop();
  g_vvsound.PlaySe(g_mypath.Se(g_mytext01.GetString(1)), loop);
  return kResultNext;
}

int myscript::ExecSe2Stop() {
  g_vvsound.StopSe2();
  return kResultNext;
}

// Takes its file from the same place as "se" but plays through its own calls, so "se.stop" and
// "se2.stop" are separate.
int myscript::ExecSe2() {
  const int loop = SoundLoop();
  g_vvsound.PlaySe2(g_mypath.Se(g_mytext01.GetString(1)), loop);
  return kResultNext;
}

int myscript::ExecMusicStop() {
  g_vvsound.StopMusic();
  return kResultNext;
}

// Takes effect when the next music starts; what is playing now is not changed.
int myscript::ExecMusicHigh() {
  music_high_ = g_mytext01.GetNumber(1) != 0 ? 1 : 0;
  return kResultNext;
}

// Music that is already playing goes on; "music" and "music.replay" do nothing while this is set.
int myscript::ExecMusicOff() {
  music_off_ = 1;
  return kResultNext;
}

void myscript::PlayMusic(const char* name, int loop) {
  // A leading underscore marks a name with a high variant: "_a" plays "_a" with music_high_ set
  // and "a" without it.
  const char* play = !music_high_ && name[0] == '_' ? name + 1 : name;
  // The name is kept as the script wrote it, underscore included, because ExecMusicReplay compares
  // it with the script's argument.
  music_name_ = name;
  music_loop_ = loop != 0 ? 1 : 0;
  g_vvsound.PlayMusic(g_mypath.Music(play), music_loop_);
}

int myscript::ExecMusic() {
  if (music_off_) return kResultNext;
  const int loop = g_mytext01.GetNumber(2);
  PlayMusic(g_mytext01.GetString(1), loop);
  return kResultNext;
}

int myscript::ExecMusicReplay() {
  if (music_off_) return kResultNext;
  // Reduced to 0 or 1 as music_loop_ is; a script value of 2 would otherwise never equal the
  // stored 1, and the music would restart each time.
  const int loop = g_mytext01.GetNumber(2) != 0 ? 1 : 0;
  const char* name = g_mytext01.GetString(1);
  // The same music with the same loop setting is left alone if it loops or can still be heard. A
  // piece played once that has fallen silent starts again.
  if (music_name_ == name && loop == music_loop_ && (loop || !g_vvsound.IsMusicSilent())) {
    return kResultNext;
  }
  PlayMusic(name, loop);
  return kResultNext;
}

void myscript::Extreme(int sign) {
  const int32_t count = g_mytext01.GetTokenCount();
  if (count < 2) return;
  int32_t best = g_mytext01.GetNumber(1);
  int32_t position = 1;
  for (int32_t i = 2; i < count; ++i) {
    const int32_t v = g_mytext01.GetNumber(i);
    // The strict comparison keeps the first of equal values: for 3, 7, 7 the largest is at
    // position 2 and the smallest at 1. A line without values returns earlier and leaves "recrec"
    // as it was.
    if (sign > 0 ? v > best : v < best) {
      best = v;
      position = i;
    }
  }
  g_mycalculate.SetValue("recrec", position);
}

int myscript::ExecMax() {
  Extreme(1);
  return kResultNext;
}

int myscript::ExecMin() {
  Extreme(-1);
  return kResultNext;
}

int myscript::ExecOnSkip() {
  skip_armed_ = 1;
  // The token's own text is stored, not the value of a variable of that name. The label is looked
  // up when the skip fires, so a missing one is reported then.
  skip_label_ = g_mytext01.GetToken(1)->Data();
  return kResultNext;
}

int myscript::ExecOffSkip() {
  skip_armed_ = 0;
  skip_label_.clear();
  return kResultNext;
}

int myscript::ExecParainit() {
  // The built-in values go in first, so that they cannot overwrite what SetIniToScript sets.
  g_myparameter.LoadBuiltins();
  SetIniToScript();
  return kResultNext;
}
