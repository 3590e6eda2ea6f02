# The web build's third-party code: the header-only libraries from Debian's packages, seen through a
# folder of their own (adding /usr/include would hand the compiler the host's C library), and the
# JavaScript the crypto backend calls, bundled from npm packages (package.json) into one script.
# emscripten's optimiser runs under node and needs Debian's acorn (node-acorn) on node's module path.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

set(ORB_WEB_HEADERS ${CMAKE_BINARY_DIR}/third-party/include)
file(MAKE_DIRECTORY ${ORB_WEB_HEADERS})
foreach(library nlohmann fast_float)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "/usr/include/${library} is missing: run scripts/install-deps web")
  endif()
  file(CREATE_LINK /usr/include/${library} ${ORB_WEB_HEADERS}/${library} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(FastFloat::fast_float INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json FastFloat::fast_float PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${ORB_WEB_HEADERS})

set(ORB_NODE_MODULES ${CMAKE_SOURCE_DIR}/node_modules)
if(NOT EXISTS ${ORB_NODE_MODULES}/.bin/esbuild)
  message(FATAL_ERROR "${ORB_NODE_MODULES} has no esbuild: run scripts/install-deps web (npm ci)")
endif()
# orb-crypto.js defines globalThis.orbCrypto before the program starts: put before the program as it
# is (--extern-pre-js), since emscripten's own optimiser does not read its modern JavaScript.
set(ORB_WEB_CRYPTO_JS ${CMAKE_BINARY_DIR}/js/orb-crypto.js)
add_custom_command(
  OUTPUT ${ORB_WEB_CRYPTO_JS}
  COMMAND ${ORB_NODE_MODULES}/.bin/esbuild ${CMAKE_SOURCE_DIR}/src/platform/crypto/web/orb-crypto.mjs --bundle
          --format=iife --minify --log-level=warning --outfile=${ORB_WEB_CRYPTO_JS}
  DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/crypto/web/orb-crypto.mjs ${CMAKE_SOURCE_DIR}/package-lock.json
  COMMENT "Bundling the crypto backend's JavaScript")
add_custom_target(orb_web_crypto_js DEPENDS ${ORB_WEB_CRYPTO_JS})

# orb_web_program(TARGET [LINK OPTIONS...]): links the crypto and the storage scripts into a program.
function(orb_web_program target)
  add_dependencies(${target} orb_web_crypto_js)
  set(storage_js ${CMAKE_SOURCE_DIR}/src/platform/store/web/orb-storage.js)
  target_link_options(${target} PRIVATE "SHELL:--extern-pre-js ${ORB_WEB_CRYPTO_JS}"
                      "SHELL:--extern-pre-js ${storage_js}"
                      -sALLOW_MEMORY_GROWTH=1 ${ARGN})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ORB_WEB_CRYPTO_JS} ${storage_js})
endfunction()

# orb_node_program(TARGET): a command-line program run by node, on the real file system, with a launcher
# bin/TARGET beside bin/TARGET.js so scripts run it as they run the native one.
function(orb_node_program target)
  orb_web_program(${target} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  file(WRITE ${CMAKE_BINARY_DIR}/launchers/${target}
       "#!/bin/sh\n# ${target} compiled to WebAssembly, run by node.\nexec node \"$(dirname \"$0\")/${target}.js\" \"$@\"\n")
  file(COPY ${CMAKE_BINARY_DIR}/launchers/${target} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
