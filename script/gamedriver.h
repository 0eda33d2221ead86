// The game thread's whole life: module start-up, the script, module release.
#pragma once

void RunGame();
