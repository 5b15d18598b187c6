// Text measurement and pictures need a Qt GUI application object; core tests make one on the
// offscreen platform with this.
#pragma once

namespace platform {
void EnsureGuiApplicationForTests();
}
