# Writes the page's service worker, WEB_DIR/sw.js, from TEMPLATE with the name of its cache: a
# digest of the files it keeps, so that each build whose files differ gets a cache of its own.
# Run with cmake -P after each build of the page.
set(digest "")
foreach(file index.html index.js index.wasm CITYDATA.TXT manifest.webmanifest icon-192.png
             icon-512.png)
  if(EXISTS "${WEB_DIR}/${file}")
    file(SHA256 "${WEB_DIR}/${file}" one)
    string(APPEND digest "${one}")
  endif()
endforeach()
string(SHA256 digest "${digest}")
string(SUBSTRING "${digest}" 0 16 BRELIX_WEB_BUILD_HASH)
configure_file("${TEMPLATE}" "${WEB_DIR}/sw.js" @ONLY)
