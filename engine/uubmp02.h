// Bitmaps, and the work buffer that every bitmap load goes through.
#pragma once

// The 3,000,000-byte work buffer: 0, or non-zero when it cannot be made.
int uubmp02_global_init();
void uubmp02_global_release();
