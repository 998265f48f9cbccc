/*
 * Builds the portal and store page addresses from hosts and a product number fixed at build time,
 * and names the platform.
 */
#include "engine/app/PlatformUtils.h"

#include <string>

#include "engine/app/DeviceFacts.h"

#ifndef PITWALL_PORTAL_HOST
#error "PITWALL_PORTAL_HOST names the portal host of the build"
#endif
#ifndef PITWALL_STORE_HOST
#error "PITWALL_STORE_HOST names the store host of the build"
#endif
#ifndef PITWALL_PORTAL_PRODUCT
#error "PITWALL_PORTAL_PRODUCT is the product number of the build on the portal"
#endif

String portalUrl;

String getPlatformName() {
    return String("win");
}

// Fills the global portalUrl, which is empty until this runs and keeps its language until it runs
// again.
void buildPortalUrl() {
    std::string url = "http://";
    url += PITWALL_PORTAL_HOST;
    url += isJapanese() ? "/iphone/?pid=" : "/iphone/en/?pid=";
    // The cast picks one to_string overload whatever integer type the macro has.
    url += std::to_string(static_cast<long long>(PITWALL_PORTAL_PRODUCT));
    url += "&from=on50";
    portalUrl = String(url);
}

int getPortalProduct() {
    return PITWALL_PORTAL_PRODUCT;
}

String buildStorePageUrl(int storeId) {
    std::string url = "http://";
    url += PITWALL_STORE_HOST;
    url += "/WebObjects/MZStore.woa/wa/viewSoftware?id=";
    url += std::to_string(storeId);
    url += "&mt=8";
    return String(url);
}
