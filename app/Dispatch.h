#pragma once
// The wiring of the main window's items to the function windows of every subsystem.

namespace lg {

// Registers the window of every item that has one, the self-demo window and what runs after
// each item (see core/ui/MyMainItems.h). Called once at start-up, before the main window exists.
void RegisterMainItems();

}  // namespace lg
