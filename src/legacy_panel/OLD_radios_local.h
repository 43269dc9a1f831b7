// OLD_radios_local.h -- what the radio stack's files share: each file's
// statics put back to their program-start values (OLD_test_reset_radios).
#pragma once

void OLD_navcom_reset_statics();
void OLD_xpndr_reset_statics();
