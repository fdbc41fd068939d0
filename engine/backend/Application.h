// What the platform drives: the game's application object, and the graphics
// context it asks for before the window is made.
#pragma once

namespace eng {

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisamples = 0;
};

class Application {
 public:
    virtual ~Application() = default;
    virtual ContextAttributes contextAttributes() const { return {}; }
    // False stops the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
