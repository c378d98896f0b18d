#include "components/dummy_bar_loaded.h"
