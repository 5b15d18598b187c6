// Text measurement and pictures need a Qt GUI application object; core tests make one on the
// offscreen platform with this.
#pragma once

#include <functional>

namespace platform {
void EnsureGuiApplicationForTests();
// Runs the event loop until `done` holds; false when it still does not after `limitMs` (a guard
// against a test that would hang, not a measure of time).
bool RunEventsUntil(const std::function<bool()>& done, int limitMs = 20000);
}
