#include "components/disable_simulate_mouse_as_touch.h"
