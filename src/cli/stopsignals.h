#pragma once

// SIGINT, SIGTERM and SIGHUP end quirell-cli the tidy way: the outside programs it started
// are killed, its temporary files removed, and it exits with 128 + the signal number
// (130, 143, 129). Call once at start, before any thread or child is started.
void HandleStopSignals();
