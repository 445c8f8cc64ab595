#pragma once
// The look the manager's list and the memory page share for a memory's row: green while the
// radio is on the memory's frequency, lighter under the pointer otherwise.
#include "gui/widgets/list_row.hpp"

RowLook memory_row_look(bool on_frequency, bool outlined);
