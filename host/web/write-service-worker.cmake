# Writes the page's service worker from its template: the page's files and a digest of them, so that
# every build whose files differ is a new worker (browsers compare the worker's bytes).
#   cmake -DPAGE=<page folder> -DTEMPLATE=<service-worker.js.in> -P write-service-worker.cmake
cmake_policy(VERSION 3.25)
set(files index.html manifest.webmanifest quellmoor.js quellmoor.wasm quellmoor.data icon-192.png icon-512.webp
          icon.svg)
set(digests "")
set(PAGE_FILES "")
foreach(file IN LISTS files)
  if(NOT EXISTS ${PAGE}/${file})
    message(FATAL_ERROR "${PAGE}/${file}: the page lacks this file; the service worker would not install")
  endif()
  file(SHA256 ${PAGE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  if(PAGE_FILES)
    string(APPEND PAGE_FILES ", ")
  endif()
  string(APPEND PAGE_FILES "\"${file}\"")
endforeach()
string(SHA256 PAGE_DIGEST "${digests}")
string(SUBSTRING ${PAGE_DIGEST} 0 16 PAGE_DIGEST)
configure_file(${TEMPLATE} ${PAGE}/service-worker.js @ONLY)
