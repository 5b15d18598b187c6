// The structure checks between reading the drawing and assigning the signals.
//
//   s_check_combination   the element kinds of a layout and its number of flow lines
//   m_check_combination   the same for a macro
//   s_check_nodes         every node's entering and leaving flow lines, one message per node
//
// Each returns 1 when the drawing passes and 0 after its messages.
#pragma once

[[nodiscard]] int s_check_combination();
[[nodiscard]] int m_check_combination();
[[nodiscard]] int s_check_nodes();
