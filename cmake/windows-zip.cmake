# The Windows zip (cpack in the "windows" build folder): the two programs,
# the user guides in Simplified Chinese, English and Traditional Chinese with
# their screenshots, the licence and the notices of
# what the programs carry. Only this component goes into the zip, not the
# Linux desktop files of the other install rules.
install(TARGETS tavix-editor tavix-pic RUNTIME DESTINATION . COMPONENT windows_zip)
install(FILES ${PROJECT_SOURCE_DIR}/README.zh-CN.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES
        DESTINATION . COMPONENT windows_zip)
install(FILES ${PROJECT_SOURCE_DIR}/docs/editor-zh-CN.png ${PROJECT_SOURCE_DIR}/docs/editor-zh-TW.png
              ${PROJECT_SOURCE_DIR}/docs/editor-en.png ${PROJECT_SOURCE_DIR}/docs/user-guide.en.md
              ${PROJECT_SOURCE_DIR}/docs/user-guide.zh-TW.md
        DESTINATION docs COMPONENT windows_zip)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tavix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL windows_zip)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_STRIP_FILES ON)
include(CPack)
