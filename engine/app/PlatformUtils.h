#pragma once

#include "core/String.h"

// The name of this platform: "win".
String getPlatformName();

// The address of the maker's portal page; empty until buildPortalUrl runs.
extern String portalUrl;

// Builds portalUrl from the portal host and the product number of the build,
// in the device language: http://HOST/iphone/?pid=N&from=on50 in Japanese,
// http://HOST/iphone/en/?pid=N&from=on50 otherwise. The game state calls it
// once while it starts.
void buildPortalUrl();

// The product number of the build on the portal (the number portalUrl
// carries).
int getPortalProduct();

// The store's page of the application with that item id:
// http://HOST/WebObjects/MZStore.woa/wa/viewSoftware?id=N&mt=8 on the store
// host of the build.
String buildStorePageUrl(int storeId);
