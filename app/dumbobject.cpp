#include "dumbobject.h"
