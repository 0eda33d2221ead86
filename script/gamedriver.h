// The game thread's whole life: module start-up, the script, module release.
#pragma once

// The game worker's job: runs once per program run and ends by asking the window to quit.
void RunGame();
// RunGame with another module start-up in place of InitGameModules (tests).
void RunGameWith(int (*init_modules)());
// Loads every module in the fixed order while the loading picture shows; 0, or the error number
// of the first module that failed (later modules are not loaded).
int InitGameModules();
// Releases every module; each tolerates a module that never loaded.
void ReleaseGameModules();
// 1 from the moment every module has loaded until their release begins.
int GameModulesReady();
