#pragma once

#include <QString>

/// The web addresses of the Help menu and the logo. They are settings of the
/// per-user store (organisation "Corvanta", application "Brisken", group
/// "WebLinks": MakerSite, ProductPage, SupportForum); missing values fall back
/// to the maker's site.
QString MakerSiteAddress();
QString ProductPageAddress();
QString SupportForumAddress();
