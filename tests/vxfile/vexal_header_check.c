/* The public header is valid C: this file includes it and calls through it. */
#include "vxfile/vexal.h"

int vexal_header_check_clear(void)
{
    enum VexalResult ok = VEXAL_OK;
    return (int)vexal_ClearStructures() == (int)ok;
}
