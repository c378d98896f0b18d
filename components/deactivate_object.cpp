#include "components/deactivate_object.h"
