// Rozwija podmenu po najechaniu mysz¹ (tak¿e w przegl¹darkach bez :hover).
function menuRozwin(li) { li.className = "otwarte"; }
function menuZwin(li) { li.className = ""; }
window.onload = function () {
    var pozycje = document.getElementsByTagName("LI");
    for (var i = 0; i < pozycje.length; i++) {
        pozycje[i].onmouseover = function () { menuRozwin(this); };
        pozycje[i].onmouseout = function () { menuZwin(this); };
    }
};
