#include "components/image_set_active_false.h"
