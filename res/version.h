// The version resource of the editor: file and product version, and the
// language its texts are written in.
#pragma once

#define TAVIX_FILE_VERSION 1, 0, 0, 1
#define TAVIX_FILE_VERSION_TEXT "1.0.0.1"
#define TAVIX_PRODUCT_VERSION 1, 0, 0, 1
#define TAVIX_PRODUCT_VERSION_TEXT "1.0.0.1"
#define TAVIX_LANGUAGE_ID 2052     // Chinese (PRC)
