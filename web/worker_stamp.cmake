# Writes SITE/sw.js from TEMPLATE with the hash of the site's files, so that
# every build that changes what the browser runs or reads names a cache of
# its own. Usage: cmake -DSITE=DIR -DTEMPLATE=sw.js -P worker_stamp.cmake
set(hashes "")
foreach(f index.html relocan.js relocan.wasm relocan.data fonts.txt manifest.webmanifest)
  if(NOT EXISTS "${SITE}/${f}")
    message(FATAL_ERROR "${SITE}/${f} is missing")
  endif()
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND hashes "${h} ${f}\n")
endforeach()
string(SHA256 all "${hashes}")
string(SUBSTRING "${all}" 0 16 SITE_HASH)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
