#pragma once
// Runs every pending user-interface event without waiting; main thread only (elsewhere it does nothing).
// Long synchronous exchanges call it between their steps so the interface keeps drawing.
void ProcessMessage();
