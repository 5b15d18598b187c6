// The window side of block insertion: dialog 300 as a real modeless window, the insert command
// posted through the message loop, the wait cursor.
//
//   InstallModelManWindowHooks   fills ModelMan().hooks (all but the menu flag, which the
//                                application's menu module sets)
#pragma once

void InstallModelManWindowHooks();
