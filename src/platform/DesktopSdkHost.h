// The desktop program hosts a Java machine with our stand-in SDK class (java/).
//
// The Java side cannot run on our frame loop by itself, so once per frame the
// engine calls the class's static "pump" (double engineSeconds) -> boolean on the
// main thread; inside it the stand-in delivers the answers that are due through the
// native callbacks, so they arrive on the engine's thread. Pump answers false once
// the player asked to leave ("GameOut"); the program then quits.
#pragma once

#include <string>

class DesktopSdkHost {
 public:
    // Starts the machine with `classPath`, binds the SDK callbacks and starts the pump.
    // False (logged) when that fails; the game then runs with the platform defaults.
    static bool start(const std::string& classPath);
    // The per-frame pump alone, for a machine that already runs (tests).
    static void startPump();
    static void stopPump();
    // Stops the pump and the machine that start() made.
    static void shutdown();
};
