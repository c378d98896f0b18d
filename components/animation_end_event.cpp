#include "components/animation_end_event.h"
