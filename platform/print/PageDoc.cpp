#include "platform/print/PageDoc.h"
