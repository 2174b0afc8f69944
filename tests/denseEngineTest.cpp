// Tests of the dense engine: to be written.

#include "testSupport.h"
