
function bezMenu(e) {
    if ((e && e.which == 3) || (window.event && window.event.button == 2)) {
        alert("Ta funkcja jest wy³¹czona.");
        return false;
    }
    return true;
}
document.onmousedown = bezMenu;
// 
