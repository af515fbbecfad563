// The module's class-template table, which the DirectShow layer's class factory
// refers to: this test program serves no COM class.
#include "OrvelExt/DirectShow/ClassFactory.h"

OrvelExt::DirectShow::CFactoryTemplate g_Templates[1] = {};
int g_cTemplates = 0;
