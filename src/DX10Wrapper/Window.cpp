/*
 * Opens the demo's top-level window through the platform layer and keeps its handle.
 */
#include "DX10Wrapper/Window.h"

#include "os/Window.h"

namespace DX10Wrapper
{

Window::Window(int width, int height, bool framed) : width(width), height(height)
{
    os::WindowOptions options;
    options.className = "SMSH";
    options.title = "Saltmarsh Invitation";
    options.width = width;
    options.height = height;
    options.style = framed ? os::WindowStyle::Framed : os::WindowStyle::BorderlessPopup;
    window = std::make_unique<os::Window>(options);
    handle = window->Handle();
}

// Defined here, where os::Window is complete, so the unique_ptr can delete it.
Window::~Window() = default;

} // namespace DX10Wrapper
