#pragma once

// Ends the application's event loop (QCoreApplication::quit) on SIGINT or SIGTERM, so that a
// command serving until interrupted still cleans up after itself. Call once, after the
// application object exists.
void QuitOnInterrupt();
