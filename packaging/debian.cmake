# The Debian package tavix-editor, made by cpack in the "package" preset's
# build folder. The programs, the menu entry, the metainfo and the icons are
# installed by their own folders; this adds the manual pages and the
# documentation folder Debian asks for, and describes the package.
set(TAVIX_PACKAGE_NAME tavix-editor)
set(TAVIX_PACKAGE_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/${TAVIX_PACKAGE_NAME})
set(TAVIX_PACKAGING_BINARY_DIR ${PROJECT_BINARY_DIR}/packaging)

# Manual pages, gzipped as Debian keeps them: -9, and -n to leave the file's
# name and time out, so that the same page always gives the same bytes.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(manual_pages tavix-pic)
if(TAVIX_BUILD_EDITOR)
  list(APPEND manual_pages tavix-editor)
endif()
set(gzipped_pages)
foreach(page IN LISTS manual_pages)
  set(page_file ${TAVIX_PACKAGING_BINARY_DIR}/${page}.1)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${page}.1.in ${page_file} @ONLY)
  add_custom_command(OUTPUT ${page_file}.gz
                     COMMAND ${GZIP_EXECUTABLE} -9n -c ${page_file} > ${page_file}.gz
                     DEPENDS ${page_file}
                     COMMENT "Compressing the manual page ${page}(1)")
  list(APPEND gzipped_pages ${page_file}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${gzipped_pages})
install(FILES ${gzipped_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's machine-readable copyright file: the licence of LICENSE with each
# line indented by one space and each empty line written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(FIND "${licence}" "Permission is hereby granted" licence_start)
string(SUBSTRING "${licence}" ${licence_start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
file(WRITE ${TAVIX_PACKAGING_BINARY_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Tavix picture editor
Comment: The programs use Debian's own wxWidgets and FFmpeg libraries, which
 come with their packages and their copyright files.

Files: *
Copyright: 2026 The Tavix picture editor authors
License: Expat

License: Expat
${licence}
")
install(FILES ${TAVIX_PACKAGING_BINARY_DIR}/copyright ${PROJECT_SOURCE_DIR}/README.zh-CN.md
        DESTINATION ${TAVIX_PACKAGE_DOCDIR})
# The guides in English and Traditional Chinese and the screenshots, where
# the guides' links look for them.
install(FILES ${PROJECT_SOURCE_DIR}/docs/editor-zh-CN.png ${PROJECT_SOURCE_DIR}/docs/editor-zh-TW.png
              ${PROJECT_SOURCE_DIR}/docs/editor-en.png ${PROJECT_SOURCE_DIR}/docs/user-guide.en.md
              ${PROJECT_SOURCE_DIR}/docs/user-guide.zh-TW.md
        DESTINATION ${TAVIX_PACKAGE_DOCDIR}/docs)
# The notices for the libraries the Windows zip carries, at the top of the
# tree; the Debian package has them too, so that both ship the same papers.
install(FILES ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES DESTINATION ${TAVIX_PACKAGE_DOCDIR} OPTIONAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TAVIX_PACKAGE_NAME})
# All four parts: CPack's own default stops at the third.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tavix picture editor authors")
set(CPACK_PACKAGE_CONTACT "The Tavix picture editor authors <maintainers@tavix.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "replace the pictures in a set-top box flash image")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A desktop editor and a command-line tool for the people who repair and
customise digital set-top boxes. Open a dump of the box's flash chip (a .bin
file of 1 MiB or 2 MiB), then see, export and replace the three MPEG still
pictures the box shows: the boot picture, the menu background and the
broadcast background. Any PNG, JPEG, BMP, GIF, TIFF or WebP picture, or MPEG
video, is made into a still of the box's format. The picture block is
recompressed into its place and the image's three CRC-32/MPEG-2 checksums
are rewritten, so that the saved image is ready to be burned into the chip.

The editor (tavix-editor) speaks Simplified Chinese; tavix-pic does the same
from the command line, for scripts and for checking an image before burning.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# dpkg-shlibdeps (dpkg-dev) writes the dependencies on Debian's libraries.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# wxWidgets' own texts in Chinese, and a font with Chinese characters.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wx3.2-i18n, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
