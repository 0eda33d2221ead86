#include "script/mytext01.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/errorbox.h"
#include "engine/uufile.h"
#include "engine/uuini.h"
#include "engine/uulibfile.h"
#include "script/linenumberstack.h"
#include "script/mycalculate.h"
#include "script/myerror.h"
#include "script/myireko.h"
#include "script/myjump.h"
#include "script/myparameter.h"

mytext01 g_mytext01;

namespace {

// Whether the text, up to where the lines end, holds a line feed that no carriage return
// precedes: lines end only at a carriage return, so such a file runs into one long line.
bool HasBareLineFeed(const uububffer& buffer) {
  const uint8_t* text = buffer.Data();
  const int32_t size = buffer.Size() - 1;
  for (int32_t i = 0; i < size && text[i] != 0x00 && text[i] != 0x1A; ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return true;
  }
  return false;
}

}  // namespace

mytext01::mytext01() : empty_(1), name_(256) {}

mytext01::TokenRecord::TokenRecord(char* piece, int32_t length, int32_t token_kind)
    : kind(token_kind), slot_generation(g_myparameter.Generation() - 1) {
  text.Attach(piece, length + 1);
}

mytext01::TokenRecord::TokenRecord(TokenRecord&& other) noexcept
    : kind(other.kind),
      label(other.label),
      form(other.form),
      slot(other.slot),
      slot_generation(other.slot_generation) {
  text.Attach(other.text.Data(), other.text.Capacity());
}

mytext01::TokenRecord& mytext01::TokenRecord::operator=(TokenRecord&& other) noexcept {
  text.Attach(other.text.Data(), other.text.Capacity());
  kind = other.kind;
  label = other.label;
  form = other.form;
  slot = other.slot;
  slot_generation = other.slot_generation;
  return *this;
}

int mytext01::Init() {
  Release();
  empty_.Create(1);
  {
    std::lock_guard<std::mutex> lock(name_mutex_);
    name_.Create(256);
  }
  // The line cells are made as the first text is split and kept for the next ones, and the line
  // records are written at each load: start-up, which the first frame waits for, touches none.
  tokens_.ReserveTokens(kTokenCells);
  tokens_.KeepCopies(1);
  line_records_.reserve(kLineRecords);
  token_records_.reserve(kLineRecords);
  line_index_.reserve(kLineRecords);
  // One byte more than the text: the split ends a full text's last line there.
  for (uububffer& buffer : buffers_) {
    if (buffer.create(kTextBytes + 1) != 0) {
      Release();
      return 1;
    }
  }
  active_ = 0;
  return 0;
}

void mytext01::Release() {
  tokens_.DeleteAll();
  line_records_.clear();
  line_records_.shrink_to_fit();
  token_records_.clear();
  token_records_.shrink_to_fit();
  line_index_.clear();
  line_index_.shrink_to_fit();
  line_count_ = 0;
  fetchable_ = 0;
  forms_.clear();
  lines_.DeleteAll();
  current_line_ = -1;
  current_count_ = 0;
  for (uububffer& buffer : buffers_) buffer.Release();
  {
    std::lock_guard<std::mutex> lock(name_mutex_);
    name_.Free();
  }
  pc_ = 0;
}

int mytext01::Load(const char* name1, const char* name2, const char* name3) {
  uububffer& scratch = buffers_[1 - active_];
  if (!name1 || !name1[0] || scratch.Size() < 1) return 1;
  int result;
  int32_t bytes;
  if (TEXT == 1) {
    uulibfile lib;
    result = lib.LoadParts(scratch, name1, name2, name3);
    bytes = lib.Bytes();
  } else {
    uufile file;
    result = file.ReadParts(scratch, name1, name2, name3);
    bytes = static_cast<int32_t>(file.Bytes());
  }
  // The scratch buffer holds one byte more than a script may have.
  if (result == uufile::kPartCut || (result == 0 && bytes > kTextBytes)) {
    myerror::TextCharTable(name1, name2);
    return 1;
  }
  if (result != 0) {
    const char* const names[3] = {name1, name2, name3};
    int i = -1;
    if (result <= uufile::PartNotOpened(0) && result >= uufile::PartNotOpened(2)) {
      i = uufile::PartNotOpened(0) - result;
    } else if (result <= uufile::PartReadFailed(0) && result >= uufile::PartReadFailed(2)) {
      i = uufile::PartReadFailed(0) - result;
    }
    if (i >= 0) myerror::FileNotFound(names[i] ? names[i] : "");
    return 1;
  }

  // Only now the running script is replaced.
  active_ = 1 - active_;
  // A script saved with Linux line ends does nothing and ends without a box: say why.
  if (HasBareLineFeed(buffers_[active_])) {
    std::string names;
    for (const char* name : {name1, name2, name3}) {
      if (!name || !name[0]) continue;
      names += (names.empty() ? "" : ", ") + std::string(name);
    }
    const std::string note = "vell02: " + names +
                             ": a line ends in LF without CR; the game reads the script as one"
                             " long line (save it with CR LF line ends)";
    StderrNote(note.c_str());
  }
  {
    std::lock_guard<std::mutex> lock(name_mutex_);
    name_.Set(name1);
  }
  g_LineNumberStack.Clear();
  line_records_.assign(kLineRecords, LineRecord{});
  token_records_.clear();
  forms_.clear();
  current_line_ = -1;
  current_count_ = 0;
  tokens_.ClearTokens();  // no token may still view the old text
  tokens_.DropCopies();

  const int32_t count = lines_.SplitLines(buffers_[active_]);
  line_index_.clear();
  for (uustring* line = lines_.GetFirst(); line && static_cast<int32_t>(line_index_.size()) < count;
       line = lines_.GetNext()) {
    line_index_.push_back(line);
  }
  line_count_ = static_cast<int32_t>(line_index_.size());
  fetchable_ = std::min(line_count_, kLineRecords);
  if (count > kLineRecords) myerror::TextLineTable(count);

  g_myjump.Build(lines_);
  g_myparameter.DeclareFromText(lines_);
  g_myireko.Build(lines_);
  pc_ = 0;
  return 0;
}

void mytext01::Jump(int32_t line) {
  pc_ = Cut(line);
}

void mytext01::Call(int32_t line) {
  g_LineNumberStack.Push(pc_);
  pc_ = Cut(line);
}

int mytext01::Return() {
  int32_t saved = 0;
  if (g_LineNumberStack.Pop(saved) != 0) return 1;
  // The blocks opened in the called code and those that ended before the call are closed
  // from the call's own line.
  pc_ = Cut(saved);
  g_myireko.PopTo(pc_, g_LineNumberStack.Depth());
  pc_ = Cut(saved < INT32_MAX ? saved + 1 : saved);
  return 0;
}

mytext01::LineRecord* mytext01::CurrentRecord() {
  if (pc_ < 0 || pc_ >= GetLineCount() || pc_ >= kLineRecords) return nullptr;
  return &line_records_[static_cast<size_t>(pc_)];
}

void mytext01::SkipBlock() {
  LineRecord* record = CurrentRecord();
  int32_t end;
  if (record && record->block_end != kNotFound) {
    end = record->block_end;
  } else {
    end = g_myireko.FindBlockEnd(pc_);
    if (record) record->block_end = end;
  }
  pc_ = end < 0 ? GetLineCount() : Cut(end);
}

void mytext01::BlockHead() {
  LineRecord* record = CurrentRecord();
  int32_t head;
  if (record && record->block_start != kNotFound) {
    head = record->block_start;
  } else {
    head = g_myireko.FindBlockStart(pc_);
    if (record) record->block_start = head;
  }
  pc_ = head > 0 ? Cut(head) : 0;
}

void mytext01::PushBlock(int32_t value) {
  g_myireko.Push(pc_ + 1, value, g_LineNumberStack.Depth());
}

int32_t mytext01::PopBlocks() {
  return g_myireko.PopTo(pc_, g_LineNumberStack.Depth());
}

int mytext01::FetchNewLine() {
  if (pc_ < 0 || pc_ >= GetLineCount() || pc_ >= kLineRecords) return 0;
  LineRecord& record = line_records_[static_cast<size_t>(pc_)];
  const auto fill = static_cast<int32_t>(token_records_.size());
  current_line_ = pc_;
  if (record.tokenized) {
    if (record.first < 0 || record.count < 0 || record.first > fill - record.count) {
      current_count_ = 0;
      myerror::TextLineTable(record.first);
      return 0;
    }
    current_first_ = record.first;
    current_count_ = record.count;
    return 1;
  }
  uustring* line = line_index_[static_cast<size_t>(pc_)];
  if (line->Data()[0] == '.') {
    // Declarations took effect at load time.
    record.tokenized = 1;
    record.first = fill;
    record.count = 0;
    current_first_ = fill;
    current_count_ = 0;
    return 1;
  }
  const int32_t n = tokens_.Tokenize(*line);
  for (int32_t k = 0; k < n; ++k) {
    uustrcell* cell = tokens_.SeekTo(k);
    if (!cell) break;
    token_records_.emplace_back(cell->text.Data(), cell->text.GetLength(), cell->kind);
  }
  record.tokenized = 1;
  record.first = fill;
  record.count = static_cast<int32_t>(token_records_.size()) - fill;
  current_first_ = record.first;
  current_count_ = record.count;
  return 1;
}

uustring* mytext01::GetLine(int32_t i) {
  if (i < 0 || i >= GetLineCount()) return nullptr;
  return line_index_[static_cast<size_t>(i)];
}

uustring* mytext01::GetCurrentLine() {
  uustring* line = GetLine(pc_);
  return line ? line : &empty_;
}

int mytext01::IsCommand(const char* word) {
  return IsToken(0, word);
}

int mytext01::IsCommandPrefix(const char* word) {
  TokenRecord* t = Token(0);
  if (!t || !word) return 0;
  return std::strncmp(t->text.Data(), word, std::strlen(word)) == 0 ? 1 : 0;
}

int mytext01::IsToken(int32_t n, const char* word) {
  TokenRecord* t = Token(n);
  if (!t || !word) return 0;
  return std::strcmp(t->text.Data(), word) == 0 ? 1 : 0;
}

uustring* mytext01::GetToken(int32_t n) {
  TokenRecord* t = Token(n);
  return t ? &t->text : &empty_;
}

int32_t mytext01::ExecuteLine() {
  uustring* line = GetLine(pc_);
  if (!line || pc_ != current_line_) return g_mycalculate.Execute(GetCurrentLine()->Data());
  LineRecord& record = line_records_[static_cast<size_t>(pc_)];
  return g_mycalculate.Execute(line->Data(), record.form ? *record.form : NewForm(record.form));
}

const char* mytext01::GetString(int32_t n, int32_t* length) {
  TokenRecord* t = Token(n);
  const int32_t kind = t ? t->kind : 0;
  if (kind != kTokenWord && kind != kTokenQuoted) return "";
  const char* text = kind == kTokenWord ? g_mycalculate.GetString(t->text.Data()) : t->text.Data();
  if (!text) text = "";
  if (length) *length = static_cast<int32_t>(std::strlen(text));
  return text;
}

const char* mytext01::GetLabelName(int32_t n) {
  TokenRecord* t = Token(n);
  return t ? LabelNameOf(n, *t) : "";
}

const char* mytext01::LabelNameOf(int32_t n, TokenRecord& t) {
  // Only arguments: a command word that is a string variable's name starts an assignment.
  if (n > 0) {
    const int32_t slot = SlotOf(t);
    if (slot >= 0) {
      g_myparameter.Select(slot);
      if (g_myparameter.IsString()) return g_myparameter.GetString(0);
    }
  }
  return t.text.Data();
}

int32_t mytext01::GetLabelLine(int32_t n) {
  TokenRecord* t = Token(n);
  if (!t) return -1;
  // A variable's text may change between two runs of the line: looked up every time.
  const char* name = LabelNameOf(n, *t);
  if (name != t->text.Data()) return g_myjump.Find(name);
  if (t->label == kLabelUnknown) t->label = g_myjump.Find(name);
  return t->label;
}

mytext01::Landing mytext01::BindLanding(int32_t n) {
  TokenRecord* t = Token(n);
  if (!t) return {-1, -1};
  const uint32_t generation = g_myparameter.Generation();
  const int32_t line = GetLabelLine(n);
  if (line < 0) return {-1, -1};
  // Until its first fetch the label's line is taken as any line: it is tokenized then, and
  // what its word is shows only then.
  if (line >= fetchable_) return {line, line};
  const LineRecord& label = line_records_[static_cast<size_t>(line)];
  if (!label.tokenized || label.word != kWordPassive) return {line, line};
  // A word that names a variable is looked up again at each run.
  if (n == 1 && current_line_ == pc_ && SlotOf(*t) == -1) {
    LineRecord& record = line_records_[static_cast<size_t>(pc_)];
    record.landing = line;
    record.landing_generation = generation;
  }
  return {line, line + 1};
}

mycalcform& mytext01::NewForm(mycalcform*& form) {
  forms_.push_back(std::make_unique<mycalcform>());
  form = forms_.back().get();
  return *form;
}

int32_t mytext01::GetVariableSlot(int32_t n) {
  TokenRecord* t = Token(n);
  return t ? SlotOf(*t) : -1;
}

int32_t mytext01::SlotOf(TokenRecord& t) {
  if (t.kind != kTokenWord) return -1;
  const uint32_t generation = g_myparameter.Generation();
  if (t.slot_generation != generation) {
    // No variable's name holds a "[": such a word names an element or nothing.
    const char* name = t.text.Data();
    t.slot = std::strchr(name, '[') ? kElementSlot : g_myparameter.Slot(name);
    t.slot_generation = generation;
  }
  return t.slot;
}

void mytext01::CopyScriptName(char* out, int32_t size) const {
  if (!out || size < 1) return;
  std::lock_guard<std::mutex> lock(name_mutex_);
  const char* name = name_.Data() ? name_.Data() : "";
  const size_t n = std::min(std::strlen(name), static_cast<size_t>(size) - 1);
  std::memcpy(out, name, n);
  out[n] = '\0';
}
