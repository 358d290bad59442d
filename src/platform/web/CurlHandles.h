#pragma once

#include <memory>

#include <curl/curl.h>

// Owners of the libcurl objects the web code holds, each released by its libcurl function.
namespace engine {

template <auto Release>
struct CurlDeleter {
    template <class T>
    void operator()(T* handle) const {
        Release(handle);
    }
};

using EasyHandle = std::unique_ptr<CURL, CurlDeleter<curl_easy_cleanup>>;
using UrlHandle = std::unique_ptr<CURLU, CurlDeleter<curl_url_cleanup>>;
using HeaderList = std::unique_ptr<curl_slist, CurlDeleter<curl_slist_free_all>>;
using CurlText = std::unique_ptr<char, CurlDeleter<curl_free>>;

}  // namespace engine
