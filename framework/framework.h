// Our small application framework: one application object, modal dialogs
// driven by message maps and a paint context. It offers only what a
// one-dialog program needs and knows nothing of the product. One include for
// the program that uses all of it.
#pragma once

#include "dialog.h"
#include "paintdc.h"
#include "resources.h"
#include "winapp.h"
