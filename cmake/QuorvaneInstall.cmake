# Install rules: the engine and module libraries with their headers, the packaged resources, the
# player, and a package config so that another CMake project can find_package(Quorvane).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUORVANE_INSTALL_INCLUDE ${CMAKE_INSTALL_INCLUDEDIR}/quorvane)
set(QUORVANE_INSTALL_CMAKE ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvane)
set(QUORVANE_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/quorvane/assets)

set_target_properties(quorvane_engine PROPERTIES EXPORT_NAME engine)
set_target_properties(quorvane_module PROPERTIES EXPORT_NAME module)
install(TARGETS quorvane_engine quorvane_module EXPORT QuorvaneTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${QUORVANE_INSTALL_INCLUDE})
install(TARGETS quorvane-player RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(layer IN ITEMS engine module)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${layer}/ DESTINATION ${QUORVANE_INSTALL_INCLUDE}/${layer}
    FILES_MATCHING PATTERN "*.h")
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${QUORVANE_INSTALL_ASSETS})
if(TARGET quorvane_jni_java)
  install_jar(quorvane_jni_java DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvane/java)
endif()

install(EXPORT QuorvaneTargets NAMESPACE Quorvane:: DESTINATION ${QUORVANE_INSTALL_CMAKE})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/QuorvaneConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorvaneConfig.cmake
  INSTALL_DESTINATION ${QUORVANE_INSTALL_CMAKE}
  PATH_VARS QUORVANE_INSTALL_ASSETS)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorvaneConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvaneConfig.cmake ${PROJECT_BINARY_DIR}/QuorvaneConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/QuorvaneDependencies.cmake
  DESTINATION ${QUORVANE_INSTALL_CMAKE})
