// EVENT.h -- fixture: a shell header core may not include.
#pragma once
