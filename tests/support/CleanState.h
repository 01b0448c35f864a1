#pragma once
// The state that lives outside any engine, put back to its process-start values before and after
// every test of every program that links the test support, so that no test sees what another
// left behind: the hub, the key table, its save text and the last save's failure, the records,
// the missions, the UI singletons and lists, the sound settings, the loaded skin and message
// lists, the in-memory log, the device profile and the clock override.
void ResetGameState();
