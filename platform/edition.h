// Which system this build is for, as the title bar names it.
#pragma once

#ifdef __WXMSW__
#define AFX_EDITION_SUFFIX " (Windows 版)"
#else
#define AFX_EDITION_SUFFIX " (Linux 版)"
#endif
