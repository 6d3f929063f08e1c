# Set-up step, sourced by tools/setup: the coordinate reduction's transformation chain keeps
# reference figures from PROJ's cct and GeographicLib's GeoConvert, and a host-side test checks
# that the installed tools still give them.
want_packages proj-bin geographiclib-tools
