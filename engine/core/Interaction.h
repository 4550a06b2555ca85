#pragma once
// Small interfaces through which tools (QA scripts, the test harness, the debug overlay) drive
// and read the UI without depending on it.

#include <string>

namespace engine {

class Node;

/// Something a pointer can press, such as a UI button.
class Clickable {
public:
    virtual ~Clickable() = default;
    /// Presses it as a click would; returns false when it does not take clicks right now.
    virtual bool click() = 0;
};

/// Something that shows a text, such as a UI label.
class TextDisplay {
public:
    virtual ~TextDisplay() = default;
    virtual const std::string& displayedText() const = 0;
};

/// A service that can write the last rendered frame to a PNG file.
class ScreenshotSource {
public:
    virtual ~ScreenshotSource() = default;
    virtual bool saveScreenshot(const std::string& path, std::string& error) = 0;
};

/// The first component on `node` that takes clicks, or nullptr.
Clickable* findClickable(const Node& node);
/// The first component on `node` that shows a text, or nullptr.
const TextDisplay* findTextDisplay(const Node& node);

}  // namespace engine
