// Tests of the recursive engine: to be written.

#include "testSupport.h"
