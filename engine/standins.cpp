// Minimal stand-ins for modules that are not built yet, kept in one place. Each goes when the
// module it stands for lands.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/errorbox.h"
#include "engine/shell.h"
#include "engine/uuddraw.h"
#include "engine/uuinput.h"
#include "engine/uutimer.h"
#include "game/frmroom.h"
#include "game/frmstatus02.h"
#include "screens/frmmenubar.h"
#include "script/myerror.h"
#include "script/mygameloop.h"
#include "script/myparameter.h"
#include "script/myscript.h"
#include "script/mytext01.h"

// --- the command families of screens and services not built yet: every word does nothing,
// and the families that pass unknown words on pass them all.
frmstatus02 g_frmstatus02;
int frmstatus02::Command() {
  return 0;
}
