// The "db01." words: the text database's file, index, reads, searches and writes, and what they
// find copied into script variables. Every word goes on with the next line.
#include "script/mycalculate.h"
#include "script/mydb01.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myscript.h"
#include "script/mytext01.h"

namespace {

void Ids(mytext01& text, int32_t (&ids)[8]) {
  for (int32_t i = 0; i < 8; ++i) ids[i] = text.GetNumber(i + 1);
}

// A read or search: "endoffile" tells whether the records ran out; a failed file is reported.
void Searched(int result) {
  g_mycalculate.SetValue("endoffile", g_mydb01.GetEndOfFile());
  if (result == mydb01::kCannotRead) myerror::AIData();
}

void Counted(int32_t count) {
  g_mycalculate.SetValue("endoffile", g_mydb01.GetEndOfFile());
  if (count < 0) {
    myerror::AIData();
    return;
  }
  g_mycalculate.SetValue("recordmax", count);
}

}  // namespace

int myscript::ExecDb01() {
  mytext01& text = g_mytext01;
  mydb01& db = g_mydb01;
  // The search words take their texts before anything is read: a record copied into "s7" or
  // "s8" must not change what is searched for.
  if (text.IsCommand("db01.DBpath")) {
    db.SetDirectory(text.GetToken(1)->Data());
  } else if (text.IsCommand("db01.check")) {
    g_mycalculate.SetValue("flag", db.Check());
  } else if (text.IsCommand("db01.open")) {
    if (db.Open() != 0) myerror::AIData();
  } else if (text.IsCommand("db01.close")) {
    db.Close();
  } else if (text.IsCommand("db01.FileRecordAnalize")) {
    db.FileRecordAnalize();
  } else if (text.IsCommand("db01.RecordMax")) {
    g_mycalculate.SetValue("recordmax", db.GetRecordCount());
  } else if (text.IsCommand("db01.DBSequentialReadReverse")) {
    db.SetReverse(text.GetNumber(1));
  } else if (text.IsCommand("db01.seek.top")) {
    db.SeekTop();
  } else if (text.IsCommand("db01.seek.last")) {
    db.SeekLast();
  } else if (text.IsCommand("db01.ReadOneRecord")) {
    Searched(db.ReadOneRecord());
  } else if (text.IsCommand("db01.CurrentArrayToValue")) {
    db.CurrentArrayToValue();
  } else if (text.IsCommand("db01.WriteOneRecord")) {
    if (db.WriteOneRecord() != 0) myerror::AIData();
  } else if (text.IsCommand("db01.SearchRead") || text.IsCommand("db01.SearchReadNext")) {
    Searched(db.SearchRead(text.GetString(1), text.IsCommand("db01.SearchReadNext")));
  } else if (text.IsCommand("db01.SearchRead2") || text.IsCommand("db01.SearchReadNext2")) {
    Searched(db.SearchRead2(text.GetString(1), text.GetString(2),
                            text.IsCommand("db01.SearchReadNext2")));
  } else if (text.IsCommand("db01.SearchRead2XOR1") || text.IsCommand("db01.SearchReadNext2XOR1")) {
    Searched(db.SearchRead2XOR1(text.GetString(1), text.GetString(2),
                                text.IsCommand("db01.SearchReadNext2XOR1")));
  } else if (text.IsCommand("db01.SearchReadID") || text.IsCommand("db01.SearchReadNextID")) {
    Searched(db.SearchReadID(text.GetNumber(1), text.IsCommand("db01.SearchReadNextID")));
  } else if (text.IsCommand("db01.SearchReadID02OR") ||
             text.IsCommand("db01.SearchReadNextID02OR")) {
    int32_t ids[8];
    Ids(text, ids);
    Searched(db.SearchReadID02OR(ids, text.IsCommand("db01.SearchReadNextID02OR")));
  } else if (text.IsCommand("db01.SearchReadIDMaxCheck")) {
    Counted(db.SearchReadIDMaxCheck(text.GetNumber(1)));
  } else if (text.IsCommand("db01.SearchReadIDMaxCheck02OR")) {
    int32_t ids[8];
    Ids(text, ids);
    Counted(db.SearchReadIDMaxCheck02OR(ids));
  } else if (text.IsCommand("db01.ConvertTool01")) {
    if (mydb01::ConvertTool01() != 0) myerror::AIData();
  }
  return kResultNext;
}
