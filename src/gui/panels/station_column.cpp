#include "gui/panels/columns.hpp"

#include "gui/widgets/card.hpp"

void draw_station_column(RadioApp&, float width, UtcTime) { Card card(width); }
